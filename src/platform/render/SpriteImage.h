#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class ArtLibrary;

// Draws one sprite of the art on its own into a square PNG with a transparent
// background, smoothed by drawing at four times the size and halving twice. The
// game's desktop icons are made this way from its own shape descriptions.
bool WriteSpritePng(const ArtLibrary& art, std::string_view sprite, int pixels, const std::filesystem::path& file,
                    std::string* error);
