#pragma once

class QObject;

namespace quenvaris::launcher {

// Hooks for the end-to-end tests of the launcher; inert unless their environment variables are
// set (one look at the environment at start, nothing else: they stay in every build).
//   QUENVARIS_TEST_STATUS_FILE    every 100 ms, and once more before a form is closed by the
//                                 hooks below, the file is replaced by what the run's forms
//                                 show: one "Form.Control.What=value" line per shown value,
//                                 and the box of handler errors: "Launcher.ErrorBoxes=n" (how
//                                 many are shown), "Launcher.ErrorBox.Count" and ".Text".
//   QUENVARIS_TEST_CLOSE_FILE     once that file exists (the test has seen what it waited
//                                 for), the run's forms are closed as a user closes them.
//   QUENVARIS_TEST_CLOSE_AFTER_MS that many milliseconds after the run's first form is shown,
//                                 the run's forms are closed as a user closes them.
//   QUENVARIS_TEST_GRAB_FILE      with the one above: right before closing, the picture of the
//                                 run's first form is saved there (PNG).
//   QUENVARIS_TEST_DIALOG_FILE    a modal dialog shown (the open dialog, an error message) adds
//                                 a line "title: text" to the file and is cancelled.
//   QUENVARIS_TEST_DIALOG_GRAB_DIR  with the one above: a picture of each such dialog is saved
//                                 in that folder first (PNG); with the status file, the box of
//                                 handler errors as "handler-error-box.png" at each writing.
void installTestHooks(QObject *parent);

} // namespace quenvaris::launcher
