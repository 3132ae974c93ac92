#pragma once

#include "engine/scene/component.hpp"

namespace Vantorel::Localization {
class ILanguage;
}

/// Turns a row of the interface round for a language read from right to left: its children swap sides (a name on
/// the left and its switch on the right become a switch on the left and the name on the right), their texts hold to
/// the other edge and their bars fill from it. A row laid out by a horizontal group lines its children up in the
/// other order, and a grid fills its rows from the right. It follows every change of language.
class RightToLeftMirror : public Engine::Component {
public:
    /// Whether the row's children stand turned round now. Stored with the row, so that a copy of a turned row
    /// knows that its children came turned; left unset in scene files.
    bool mirrored = false;
    /// The row's pictures point along it (the arrow of "Next level"): turned round with the row, they point the way
    /// its language reads. Pictures that show things, a flag or a coin, stay as drawn.
    bool turnPictures = false;

    bool Mirrored() const { return mirrored; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleLanguageChanged(const Vantorel::Localization::ILanguage* language);
    void Apply(bool rightToLeft);
};
