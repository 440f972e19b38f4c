#pragma once
// Offline compilation of a shader's stages, as --check runs it: a GLSL error shows before a run draws
// nothing.

#include "engine/assets/AssetProblem.h"

class Shader;

/// Compiles and links both stages in both dialects the game targets (GLSL 3.30 core, GLSL ES 3.00) and
/// returns one problem per failing compile or link, located at the shader file's line.
[[nodiscard]] AssetProblems CheckShaderSources(const Shader& shader);
