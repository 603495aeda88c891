#pragma once

#include "common/LocalizedText.h"

// The words the achievements and their screens share, in language order
// (en fr de it ja pl pt ru es). Each component keeps its own copy in its fields, as
// scene data may replace one; these are the texts they start with.
namespace AchievWords {

// Part 1, 2 and 3 of an achievement ("easy" is lower case in English).
inline const LocalizedText kEasy{"easy", "Facile", "Leicht", "Facile", "簡単", "Łatwo", "Fácil", "Легкий", "Fácil"};
inline const LocalizedText kNormal{"Normal", "Normal", "Normal", "Normale", "普通",
                                   "Normalna", "Normal", "Нормальный", "Normal"};
inline const LocalizedText kHard{"Hard", "Dur", "Schwer", "Duro", "難しい", "Twardy", "Difícil", "Сложный", "Duro"};
// "Done: " before a count.
inline const LocalizedText kDone{"Done: ", "Fait: ", "Fertig: ", "Fatto: ", "終わり: ",
                                 "Gotowe: ", "Feito: ", "Выполнено: ", "Hecho: "};

}  // namespace AchievWords
