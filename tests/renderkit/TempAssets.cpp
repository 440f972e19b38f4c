// The render suite's throwaway assets root, built into this suite.
#include "tests/render/TempAssets.cpp"
