#pragma once

// Marks a German text that the window shows in the user's language: the text stays as it is
// here, and the window looks it up under `context` in its translation (QCoreApplication::
// translate(context, text)). Texts composed of parts are marked as patterns with %1, %2, ...
// where the parts go, so that a translation may order them as its language needs.
#define LW_TR_NOOP(context, text) text
