#pragma once

#include <functional>
#include <string>
#include <string_view>

// The platform log: plain text lines. Every line goes to stderr; the headless
// driver also listens and turns each line into a "log" event.
//
// Error tiers: which kind of fault gets which answer.
// - A programmer's mistake (a null where the code promised a value, an index the
//   caller computed wrong, a hook breaking a documented rule): `assert` in code that
//   cannot go on sensibly, or a refusal with an Error line where the engine can keep
//   its own state whole (the scene refuses objects asked for during an unload).
//   Never a silent fix: the next maintainer must see it. Players and CI run
//   Release builds, where `assert` compiles out, so the refusal is usually the
//   better answer; never assert on anything a file or a player can cause.
// - Bad data or a failed platform service (a stored value out of range, a broken server reply, a
//   missing sound, a wrong type in a scene file, no audio device): a Warning naming
//   the file, object and field, and a safe default, so the game goes on and nothing
//   the player earned is lost. Readers do not throw past their own file: a reader
//   may throw inside itself to unwind a bad entry, but catches it, warns and keeps
//   the default. One exception: when what the player owns is lost or can no longer
//   be kept (a stored key that had to be reset, a store kept only in memory, a
//   replay that could not be written), the line is an Error although the game goes
//   on, because it is the one line a tester must not miss.
// - Fatal: only where going on would corrupt what the player owns or leave no game
//   to play (the scene list or a scene file the game needs cannot be read). An
//   Error line, then the session reports the reason (GameSession::FatalError) and
//   stops; a scene whose build failed never starts. A store that cannot be written
//   is not fatal: the store leaves the file alone and keeps this session's progress
//   in memory, which corrupts nothing.
// Info is for what a player or a tester wants to follow (an ad shown, a reply in).
namespace Log {

enum class Level { Info, Warning, Error };

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(Level level, std::string_view line);

// One listener at a time (the driver); pass an empty function to remove it.
using Listener = std::function<void(Level, std::string_view)>;
void SetListener(Listener listener);

// Tests silence stderr to keep their output readable; the listener still hears every line.
void SetEchoToStderr(bool echo);

const char* LevelName(Level level);

}  // namespace Log
