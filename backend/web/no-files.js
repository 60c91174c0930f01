// The page has no file system (its content is built in, and the rest is the browser's storage).
// Without one, emscripten's calls that take a path do nothing and report success, so a file that
// is not there would look opened, stat'ed and written: here each fails as a missing file does
// (-44 is ENOENT). Only standard output and error are open, and they need no path.
mergeInto(LibraryManager.library, {
  __syscall_open: function (path, flags, varargs) { return -44; },
  __syscall_stat64: function (path, buf) { return -44; },
  __syscall_mkdir: function (path, mode) { return -44; },
  __syscall_rmdir: function (path) { return -44; },
  __syscall_unlink: function (path) { return -44; },
});
