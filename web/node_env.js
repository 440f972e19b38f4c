// Tests under node see the process's environment (GAME_ASSETS, GAME_REQUIRE_GL), as native tests do.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
