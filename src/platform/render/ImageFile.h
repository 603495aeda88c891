#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Writes an image so that its name only ever holds a whole image: `save` writes
// the image to the temporary name it is given (beside `file`); the result is
// flushed to disk, read back and must be width x height; only then does it take
// the name `file`. False (the temporary removed, `error` set) when any step
// fails, so a full disk or a missing folder is never reported as a written file.
bool WriteImageFile(const std::filesystem::path& file, int width, int height,
                    const std::function<bool(const std::filesystem::path& temporary, std::string& error)>& save,
                    std::string* error);

// WriteImageFile for an SDL surface saved as PNG (`surface` is an SDL_Surface*; the
// header names no SDL type).
bool WriteSurfacePng(const std::filesystem::path& file, void* surface, std::string* error);
