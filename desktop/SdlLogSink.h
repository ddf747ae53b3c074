#pragma once
// A log sink for the windowed game: every line goes through SDL's log with
// the priority of its level, so it ends up where the platform keeps the
// logs of windowed programs (standard error on Linux desktops).
#include "engine/base/Log.h"

engine::LogSink sdlLogSink();
