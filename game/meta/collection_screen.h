// The "Collection" scene: `CollectionScreen` shows the landmarks of one land at a time as a
// carousel of cards (`CollectionCard`: a face and its own preview rig), live 3D previews drawn
// into a fixed pool of cells of one shared render texture for the cards in view only, a large
// preview of the selected card, and theme buttons (`CollectionButton`). It owns the cards, rigs
// and pool.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Image;
class RawImage;
class RectTransform;
class RenderTexture;
class ScrollRect;
class Text;
struct Sprite;
}  // namespace engine

namespace twin {

class CardCanvas;
class CollectionScreen;
class ObjectPreview;
class Theme;
class ThemedObject;

enum class CollectionFromScreen { Map = 0, Menu = 1 };

class CollectionCard {
public:
    CardCanvas* Card_canvas() const;
    ObjectPreview* Preview() const;
    ThemedObject* Object() const;

    void SetObject(ThemedObject& to, CardCanvas& cardCanvas, ObjectPreview& cardPreview,
                   CollectionScreen& screen);
    void HandlePressed();
    void LockObject();
    void Destroy();

private:
    engine::Ref<CardCanvas> m_card_canvas;
    engine::Ref<ObjectPreview> m_preview;
    engine::Ref<ThemedObject> to_prefab;
    engine::Ref<CollectionScreen> myScreen;
    engine::ScopedConnection m_pressed;
};

class CollectionButton : public engine::ComponentOf<CollectionButton> {
public:
    engine::Ref<engine::Image> iconRenderer;
    engine::Ref<engine::GameObject> selectedObject;

    void Set(std::shared_ptr<engine::Sprite> icon, int index, CollectionScreen& screen);
    void Pressed();
    void SetSelected(bool selected);
    int Index() const { return currentIndex; }

    // Taps on the button on this object call Pressed.
    void Awake() override;

private:
    engine::ScopedConnection m_click;
    int currentIndex = -1;
    engine::Ref<CollectionScreen> myScreen;
};

class CollectionScreen : public engine::ComponentOf<CollectionScreen> {
public:
    static constexpr const char* kVisitsKey = "TimesVisitedCollection";

    // The hand-over from the screen that opens the collection, kept by the current world.
    static engine::Ref<ThemedObject>& preselected();
    static CollectionFromScreen& fromScreen();

    engine::Ref<engine::GameObject> previewCamPivot;
    // The large view: its camera (under the pivot) draws into a cell of the shared texture too.
    engine::Ref<engine::RawImage> previewPicture;
    engine::Ref<engine::RectTransform> selectButtonContainer;
    engine::Ref<engine::RectTransform> cardCarouselContainer;
    engine::Ref<engine::GameObject> buttonPrefab;         // CollectionButton template
    engine::Ref<engine::GameObject> cardCanvasPrefab;     // CardCanvas template
    engine::Ref<engine::GameObject> objectPreviewPrefab;  // ObjectPreview template
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Text> t_objectName;
    engine::Ref<engine::Text> t_objectDescription;
    engine::Ref<engine::Text> t_themeTitle;
    engine::Ref<engine::Text> t_objectCount;
    engine::Ref<engine::Image> currentThemeIcon;
    std::string lockedObjectName = "locked_object_name";  // localisation keys
    std::string lockedObjectDescription = "locked_object_desc";
    int pooledRenderTextures = 7;  // cells of the shared preview texture
    float cardSpacing = 200.0f;  // canvas units from one card to the next
    // Cards in view other than the selected one draw on one frame in this many, in turn; their
    // landmarks turn slowly, and every camera pass costs the same whatever it draws.
    int previewFrameStride = 3;

    static int TimesVisitedCollection();
    static void TimesVisitedCollection(int value);

    void Initialize();
    void SelectTheme(int index);
    void SelectObject(CollectionCard* card);
    void Optimize();
    void OnLeavePressed();
    void OnGoToMap();
    void OnGoToHome();

    int SelectedTheme() const { return selected_theme; }
    const std::vector<std::shared_ptr<CollectionCard>>& Cards() const { return currentCards; }
    CollectionCard* CurrentCard() const { return currentCard.get(); }
    const std::vector<engine::Ref<CollectionButton>>& ThemeButtons() const { return themeButtons; }
    // Cards whose rigs render this frame.
    int RenderingCards() const;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // One texture for every card picture: each render target a frame switches to costs a whole
    // rasterisation pass on a tiling or software renderer, whatever it draws.
    std::shared_ptr<engine::RenderTexture> pooledAtlas;
    std::vector<glm::vec4> pooledCells;  // normalised (x, y, width, height), y from the bottom
    // Shared only so that the component stays copyable; the screen is their one owner.
    std::vector<std::shared_ptr<CollectionCard>> currentCards;
    std::vector<engine::Ref<CollectionButton>> themeButtons;
    int selected_theme = -1;
    std::shared_ptr<CollectionCard> currentCard;  // one of currentCards
    int m_frame = 0;
    // The cell each shown card last drew into: it holds that card's picture between turns.
    std::map<const CollectionCard*, size_t> m_drawnInto;
};

}  // namespace twin
