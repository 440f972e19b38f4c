#pragma once
// An untyped value passed through the framework's callbacks unchanged; empty means none.
#include <any>
using Any = std::any;
