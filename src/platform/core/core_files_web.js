// SPDX-License-Identifier: GPL-2.0-or-later
// The player's folder in the page: /player, kept in the browser's storage (IndexedDB), read in
// before the game starts and written back when the game changed it. Where the storage cannot be
// used (a private window, a full quota) the game plays on and the page says once that nothing is kept.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/player');
  Module.ombrixKept = 0;  // how many write-backs have ended well
  var lost = false;
  function nothingKept(why) {
    if (lost) return;
    lost = true;
    var text = 'Your settings and best scores cannot be kept in this browser (' + why + '): they last until the page closes.';
    console.warn(text);
    if (Module.ombrixNothingKept) Module.ombrixNothingKept(text);
  }
  // Under node (the test mode) the folder is memory only.
  if (!ENVIRONMENT_IS_WEB || typeof indexedDB === 'undefined') return;
  try {
    FS.mount(IDBFS, {}, '/player');
  } catch (e) {
    nothingKept(e.message || String(e));
    return;
  }
  var busy = false, again = false;
  Module.ombrixKeepPlayerFiles = function () {
    if (lost) return;
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) { nothingKept(error.message || String(error)); return; }
      Module.ombrixKept++;
      if (again) { again = false; Module.ombrixKeepPlayerFiles(); }
    });
  };
  addRunDependency('player-files');
  FS.syncfs(true, function (error) {
    if (error) nothingKept(error.message || String(error));
    removeRunDependency('player-files');
  });
  // The log is written line by line into a file that stays open: it is kept as the page goes.
  addEventListener('visibilitychange', function () { if (document.hidden) Module.ombrixKeepPlayerFiles(); });
  addEventListener('pagehide', function () { Module.ombrixKeepPlayerFiles(); });
});
