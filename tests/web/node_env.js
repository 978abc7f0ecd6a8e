// SPDX-License-Identifier: GPL-2.0-or-later
// Under node the soak works in the host's folders, mounted at their own paths (the native data set,
// the working folder that receives the captured log), and takes its settings from the environment.
// Its scratch folders stay in memory. The mounted file system numbers descriptors as POSIX does.
Module['preRun'] = (Module['preRun'] || []).concat(function () {
  for (const name of ['OMBRIX_LOG_CAPTURE', 'OMBRIX_TEST_GAME_DIR']) {
    if (process.env[name]) ENV[name] = process.env[name];
  }
  for (const dir of new Set([process.cwd(), process.env.OMBRIX_TEST_GAME_DIR].filter(Boolean))) {
    FS.mkdirTree(dir);
    FS.mount(NODEFS, { root: dir }, dir);
  }
  FS.chdir(process.cwd());
});
