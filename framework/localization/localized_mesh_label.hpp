#pragma once
// Translated text in the world (signs, labels on objects): the label controller drawing through the object's
// mesh text, shrunk to fit a box given in local units.

#include <memory>

#include "engine/core/event.hpp"
#include "engine/render/material.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/component.hpp"
#include "framework/localization/label.hpp"

namespace Vantorel::Localization {

class LocalizedMeshLabel : public Engine::Component, public UI::Internal::LabelTextSetters<LocalizedMeshLabel> {
public:
    /// A style not yet known.
    static constexpr Engine::FontStyle FontStyleNone = static_cast<Engine::FontStyle>(-1);

    float maximumWidth = 1;           ///< Local units.
    float maximumHeight = 1;          ///< Local units.
    float defaultCharacterScale = 0;  ///< The character size at scale 1; 0 or less: taken from the mesh text.
    int defaultFontSize = 0;          ///< Pixels at scale 1; 1 or less: taken from the mesh text.
    Engine::FontStyle defaultFontStyle = FontStyleNone;
    Internal::LocalizedLabelController labelController;
    Engine::Event<LocalizedMeshLabel&> FontChanged;

    LocalizedMeshLabel();
    ~LocalizedMeshLabel() override;

    Engine::TextMesh* MeshText();
    Engine::Font* GetFont();
    void SetFont(Engine::Font* font);
    int FontSize();
    float LineSpacing();
    float MaxWidth() const { return maximumWidth; }
    void SetMaxWidth(float width);
    float MaxHeight() const { return maximumHeight; }
    void SetMaxHeight(float height);
    bool AlwaysApplyBiDi() const { return false; }
    void SetAlwaysApplyBiDi(bool) {}

    /// False, with an error, when the object has no mesh text.
    bool Initialize();
    void Deinitialize();
    bool IsInitialized() const { return isInitialized_; }

    Internal::LocalizedLabelController& Controller() { return labelController; }

protected:
    void OnEnable() override;
    void OnDestroy() override;
    virtual void UpdatedInternal() {}

private:
    class Drawing;
    friend class Drawing;

    void SwitchFont(Engine::Font* font);

    Engine::Ref<Engine::TextMesh> textMesh_;
    bool lookedUp_ = false;
    std::unique_ptr<Internal::ILocalizedLabel> drawing_;
    bool isInitialized_ = false;
};

}  // namespace Vantorel::Localization
