/*
 * Shows a theme's objects as a row of live 3D cards, with a larger view of the selected one. Start
 * runs Initialize, which packs the render targets into one atlas, makes the theme buttons and
 * opens a theme; SelectTheme rebuilds the cards, and SelectObject fills in the texts and moves the
 * large camera. In LateUpdate, Optimize hands atlas cells to the cards in view and switches the
 * other rigs off. Presses on buttons and cards come back through subscriptions to SelectTheme and
 * SelectObject.
 */
#include "game/meta/collection_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/localization.h"
#include "engine/platform/pref_store.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/camera/object_preview.h"
#include "game/data/input_toggler.h"
#include "game/generation/settings.h"
#include "game/generation/theme.h"
#include "game/generation/themed_object.h"
#include "game/meta/card_canvas.h"
#include "game/services/wrap_game_services.h"
#include "game/ui/transition.h"
#include "game/ui/ui_kit.h"

namespace twin {

namespace {
// Kept as world state rather than in the screen, so another screen can fill it beforehand, as
// ChallengePopUp::GoToCollections does. Unset, it means no chosen object and a return to the map.
struct HandOver {
    engine::Ref<ThemedObject> preselected;
    CollectionFromScreen fromScreen = CollectionFromScreen::Map;
};
}  // namespace

engine::Ref<ThemedObject>& CollectionScreen::preselected() {
    return engine::WorldState<HandOver>().preselected;
}

CollectionFromScreen& CollectionScreen::fromScreen() {
    return engine::WorldState<HandOver>().fromScreen;
}

// Ties one object to its card face and preview rig, both already instantiated by the caller. Call
// it before LockObject, which works through the references stored here; Destroy later removes both
// game objects.
void CollectionCard::SetObject(ThemedObject& to, CardCanvas& cardCanvas, ObjectPreview& cardPreview,
                               CollectionScreen& screen) {
    m_card_canvas = &cardCanvas;
    m_preview = &cardPreview;
    cardCanvas.SetObject(to);
    m_pressed = cardCanvas.OnPressed.Subscribe(this, &CollectionCard::HandlePressed);
    cardPreview.SetObject(to.gameObject());
    to_prefab = &to;
    myScreen = &screen;
}

void CollectionCard::HandlePressed() {
    if (CollectionScreen* s = myScreen.Get()) s->SelectObject(this);
}

void CollectionCard::LockObject() {
    if (CardCanvas* face = m_card_canvas.Get()) face->HideObject();
    if (ObjectPreview* rig = m_preview.Get()) rig->LockObject();
}

// Unsubscribes before the face goes, so no press can reach a card being torn down. Without a
// current world it stops after that.
void CollectionCard::Destroy() {
    m_pressed.Reset();
    engine::World* w = engine::World::Current();
    if (!w) return;
    if (CardCanvas* face = m_card_canvas.Get()) w->Destroy(&face->gameObject());
    if (ObjectPreview* rig = m_preview.Get()) w->Destroy(&rig->gameObject());
}

void CollectionButton::Set(std::shared_ptr<engine::Sprite> icon, int index,
                           CollectionScreen& screen) {
    if (engine::Image* i = iconRenderer.Get()) i->sprite = std::move(icon);
    currentIndex = index;
    myScreen = &screen;
}

void CollectionButton::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        m_click = button->onClick.Subscribe(this, &CollectionButton::Pressed);
}

void CollectionButton::Pressed() {
    if (CollectionScreen* s = myScreen.Get()) s->SelectTheme(currentIndex);
}

void CollectionButton::SetSelected(bool selected) {
    if (engine::GameObject* o = selectedObject.Get()) o->SetActive(selected);
}

int CollectionScreen::TimesVisitedCollection() {
    return engine::PrefStore::Current().GetInt(kVisitsKey, 0);
}

void CollectionScreen::TimesVisitedCollection(int value) {
    engine::PrefStore::Current().SetInt(kVisitsKey, value);
}

void CollectionScreen::Start() {
    if (Transition* t = Transition::Instance()) {
        t->UnCover([] { InputToggler::Allow_input(true); });
    } else {
        InputToggler::Allow_input(true);
    }
    Initialize();
    TimesVisitedCollection(TimesVisitedCollection() + 1);
    WrapGameServices::UnlockAchievement("Wanderer");
    // The visit was counted just above: a stored 24 becomes 25, so the twenty-fifth visit is the
    // first to pass.
    if (TimesVisitedCollection() > 24) WrapGameServices::UnlockAchievement("Curator");
}

void CollectionScreen::OnDestroy() {
    for (auto& card : currentCards)
        card->Destroy();
    currentCards.clear();
    currentCard.reset();
}

// The order matters: atlas cells, then buttons, then SelectTheme, which marks a button and fills
// the cards. Without a usable preview template the pool stays empty, and Optimize shows no live
// card pictures.
void CollectionScreen::Initialize() {
    pooledAtlas.reset();
    pooledCells.clear();
    if (const engine::GameObject* t = objectPreviewPrefab.Get()) {
        const auto* rig = t->GetComponent<ObjectPreview>();
        const engine::Camera* cam = rig ? rig->cam.Get() : nullptr;
        engine::GameObject* pivot = previewCamPivot.Get();
        engine::Camera* large = pivot ? pivot->GetComponentInChildren<engine::Camera>() : nullptr;
        engine::RawImage* largeRaw = previewPicture.Get();
        const bool shareLarge = large && large->targetTexture && largeRaw;
        if (cam && cam->targetTexture && pooledRenderTextures > 0) {
            // The large view's square on the left, the cards' cells in columns beside it.
            const int n = pooledRenderTextures;
            const glm::ivec2 cell(cam->targetTexture->width(), cam->targetTexture->height());
            const glm::ivec2 big = shareLarge ? glm::ivec2(large->targetTexture->width(),
                                                           large->targetTexture->height())
                                              : glm::ivec2(0);
            // As many card rows as fit beside the large view: a height of 1024 with cells of 256
            // gives 4. Without a large view the grid is near square: 10 cells give ceil(3.16) = 4
            // rows.
            int rows = std::max(1, big.y / cell.y);
            if (!shareLarge) rows = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
            // Rounded up, so 10 cells in 4 rows take (10 + 3) / 4 = 3 columns; beside a large view
            // 1024 wide, the atlas is 1024 + 3 * 256 = 1792 wide.
            const int columns = (n + rows - 1) / rows;
            const glm::ivec2 size(big.x + columns * cell.x, std::max(big.y, rows * cell.y));
            pooledAtlas = engine::RenderTexture::Create(size.x, size.y);
            const glm::vec2 S(size);
            const glm::vec2 C = glm::vec2(cell) / S;
            for (int i = 0; i < n; ++i) {
                // Cells fill downwards, then to the right: with those sizes, cell 5 is column 1,
                // row 1, at pixel (1280, 256), which is then divided by the atlas size.
                const glm::vec2 at =
                    glm::vec2(glm::ivec2(big.x + (i / rows) * cell.x, (i % rows) * cell.y)) / S;
                pooledCells.emplace_back(at.x, at.y, C.x, C.y);
            }
            if (shareLarge) {
                const glm::vec2 B = glm::vec2(big) / S;
                const glm::vec4 r(0.0f, 0.0f, B.x, B.y);
                // The camera draws into this rectangle and the picture reads the same one; if they
                // differed, the large view would show the cards' cells.
                large->targetTexture = pooledAtlas;
                large->rect = r;
                largeRaw->texture = pooledAtlas->colorTexture();
                largeRaw->uvRect = engine::UiRect{r.x, r.y, r.z, r.w};
            }
        }
    }
    std::shared_ptr<Theme> wanted;
    if (ThemedObject* p = preselected().Get()) wanted = p->GetTheme();
    int start = 0;
    Settings* settings = Settings::Instance();
    if (settings) {
        const engine::GameObject* t = buttonPrefab.Get();
        engine::RectTransform* container = selectButtonContainer.Get();
        for (size_t k = 0; k < settings->themes.size(); ++k) {
            const std::shared_ptr<Theme>& theme = settings->themes[k];
            if (!theme || !t || !container) continue;
            engine::GameObject* b = world().Instantiate(*t, &container->gameObject());
            if (auto* rt = b->GetComponent<engine::RectTransform>()) {
                const float n = static_cast<float>(settings->themes.size());
                // Centres the row on the container, 112 apart: three themes stand at -112, 0 and
                // 112.
                rt->anchoredPosition.x = (static_cast<float>(k) - (n - 1) * 0.5f) * 112.0f;
            }
            auto* button = b->GetComponent<CollectionButton>();
            if (!button) continue;
            button->Set(UiKit::Sprite(theme->icon), static_cast<int>(k), *this);
            themeButtons.emplace_back(button);
            if (theme == wanted) start = static_cast<int>(k);
        }
    }
    // SelectTheme needs the preselected object to choose the card, so it is cleared afterwards.
    // The reset here also covers the cases in which SelectTheme returns early.
    SelectTheme(start);
    preselected().Reset();
}

// An index out of range, an empty theme or the theme already shown changes nothing, so pressing
// the current button does not rebuild the cards.
void CollectionScreen::SelectTheme(int index) {
    Settings* settings = Settings::Instance();
    if (!settings || index < 0 || index >= static_cast<int>(settings->themes.size())) return;
    const std::shared_ptr<Theme> theme = settings->themes[static_cast<size_t>(index)];
    if (!theme || index == selected_theme) return;
    selected_theme = index;
    for (size_t i = 0; i < themeButtons.size(); ++i) {
        if (CollectionButton* b = themeButtons[i].Get())
            b->SetSelected(static_cast<int>(i) == index);
    }
    for (auto& card : currentCards)
        card->Destroy();
    currentCards.clear();
    currentCard.reset();
    if (engine::Image* icon = currentThemeIcon.Get()) icon->sprite = UiKit::Sprite(theme->icon);
    if (engine::Text* t = t_themeTitle.Get()) t->text = theme->ReadableThemeName();
    if (engine::Text* t = t_objectCount.Get())
        t->text = std::to_string(theme->GetCompletedCount()) + "/" +
                  std::to_string(theme->ObjectsList.size());
    engine::RectTransform* container = cardCarouselContainer.Get();
    if (container) {
        // Destroys wait for the frame's end, so the children stay put while they are listed.
        for (int i = 0; i < container->transform().childCount(); ++i)
            world().Destroy(&container->transform().GetChild(i)->gameObject());
    }
    const engine::GameObject* faceTemplate = cardCanvasPrefab.Get();
    const engine::GameObject* rigTemplate = objectPreviewPrefab.Get();
    size_t selectedIndex = 0;
    ThemedObject* wanted = preselected().Get();
    for (size_t k = 0; k < theme->ObjectsList.size(); ++k) {
        ThemedObject* object = theme->ObjectsList[k].Get();
        if (!object || !faceTemplate || !rigTemplate || !container) continue;
        engine::GameObject* faceObject =
            world().Instantiate(*faceTemplate, &container->gameObject());
        // Placed by the number of cards made, not by k, so a skipped object leaves no gap. With a
        // spacing of 300 the centres fall at 150, 450 and 750.
        if (auto* rt = faceObject->GetComponent<engine::RectTransform>())
            rt->anchoredPosition =
                glm::vec2(cardSpacing * (static_cast<float>(currentCards.size()) + 0.5f), 0.0f);
        // The rigs stand 25 units apart, far below everything else.
        engine::GameObject* rigObject = world().Instantiate(
            *rigTemplate, glm::vec3(25.0f * static_cast<float>(currentCards.size()), -80.0f, 0.0f),
            glm::quat(1, 0, 0, 0));
        auto* face = faceObject->GetComponent<CardCanvas>();
        auto* rig = rigObject->GetComponent<ObjectPreview>();
        if (!face || !rig) continue;
        // The copies start without a target or picture; Optimize gives them a cell once they are
        // in view.
        if (engine::Camera* cam = rig->cam.Get()) cam->targetTexture.reset();
        if (engine::RawImage* raw = face->rawImage.Get()) raw->texture.reset();
        auto card = std::make_shared<CollectionCard>();
        card->SetObject(*object, *face, *rig, *this);
        if (!object->IsUnlocked()) card->LockObject();
        // Read before the push, so the size is the index this card is about to get.
        if (object == wanted) selectedIndex = currentCards.size();
        currentCards.push_back(std::move(card));
    }
    if (container) container->sizeDelta.x = cardSpacing * static_cast<float>(currentCards.size());
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->StopMovement();
    if (!currentCards.empty() && container) {
        CollectionCard* card = currentCards[std::min(selectedIndex, currentCards.size() - 1)].get();
        SelectObject(card);
        float window = 0.0f;
        if (engine::ScrollRect* scroll = scrollRect.Get()) {
            if (auto* view = scroll->GetComponent<engine::RectTransform>())
                window = view->rect().width;
        }
        float cardLeft = 0.0f;
        if (CardCanvas* face = card->Card_canvas()) {
            if (auto* rt = face->GetComponent<engine::RectTransform>())
                cardLeft = rt->anchoredPosition.x - rt->rect().width * 0.5f;
        }
        // Brings the chosen card to the left edge without scrolling past the end: with content of
        // 3000 and a window of 1000, a card whose left is 2410 stops at 2000. Content narrower
        // than the window stays at 0.
        const float offset = std::max(0.0f, std::min(cardLeft, container->sizeDelta.x - window));
        container->anchoredPosition.x = -offset;
    }
    preselected().Reset();
}

// Looks the card up in the list to share its ownership as currentCard. A null card clears the
// selection and leaves the texts as they are.
void CollectionScreen::SelectObject(CollectionCard* card) {
    currentCard.reset();
    for (const auto& c : currentCards) {
        if (c.get() == card) currentCard = c;
    }
    ThemedObject* object = card ? card->Object() : nullptr;
    if (!object) return;
    // Locked objects get the shared locked texts in place of their own; for collected ones the id
    // is the name's localization key, and _desc is added for the description.
    const bool collected = object->IsUnlocked();
    if (engine::Text* t = t_objectDescription.Get())
        t->text =
            engine::Localization::Get(collected ? object->id + "_desc" : lockedObjectDescription);
    if (engine::Text* t = t_objectName.Get())
        t->text = engine::Localization::Get(collected ? object->id : lockedObjectName);
    ObjectPreview* rig = card->Preview();
    engine::GameObject* pivot = previewCamPivot.Get();
    if (rig && pivot && rig->camPivot)
        pivot->transform().SetPosition(rig->camPivot->transform().position());
}

// Counts the rigs switched on, including those whose camera skips this frame to keep to the
// stride.
int CollectionScreen::RenderingCards() const {
    int n = 0;
    for (const auto& card : currentCards) {
        ObjectPreview* rig = card->Preview();
        if (rig && rig->gameObject().activeSelf()) ++n;
    }
    return n;
}

void CollectionScreen::LateUpdate() {
    Optimize();
    // The large view turns with the selected card's own camera.
    ObjectPreview* rig = currentCard ? currentCard->Preview() : nullptr;
    engine::GameObject* pivot = previewCamPivot.Get();
    if (rig && pivot && rig->camPivot)
        pivot->transform().SetRotation(rig->camPivot->transform().rotation());
}

void CollectionScreen::Optimize() {
    engine::ScrollRect* scroll = scrollRect.Get();
    auto* view = scroll ? scroll->GetComponent<engine::RectTransform>() : nullptr;
    if (!view) return;
    const std::array<glm::vec2, 4> window = view->GetWorldCorners();
    size_t next = 0;
    // A stride of 0 would make the modulo below undefined; 1 means that cards with a cell draw on
    // every frame.
    const int stride = std::max(1, previewFrameStride);
    ++m_frame;
    for (const auto& card : currentCards) {
        CardCanvas* face = card->Card_canvas();
        ObjectPreview* rig = card->Preview();
        if (!face || !rig) continue;
        auto* rt = face->GetComponent<engine::RectTransform>();
        // The selected card counts as in view even when scrolled out, because its rig holds the
        // object the large view looks at.
        bool shown = card == currentCard;
        if (rt && !shown) {
            const std::array<glm::vec2, 4> c = rt->GetWorldCorners();
            // Corners 1 and 2 give the left and right edges. With a window from 0 to 1000, a card
            // from -200 to 80 overlaps it and one from 1100 to 1380 does not.
            shown = c[1].x <= window[2].x && c[2].x >= window[1].x;
        }
        engine::RawImage* raw = face->rawImage.Get();
        engine::Camera* cam = rig->cam.Get();
        // Cells go out in card order; once they run out, further cards in view are treated as
        // hidden.
        if (shown && pooledAtlas && next < pooledCells.size()) {
            const size_t cell = next++;
            const glm::vec4& r = pooledCells[cell];
            if (cam) {
                cam->targetTexture = pooledAtlas;
                cam->rect = r;
            }
            if (raw) {
                raw->texture = pooledAtlas->colorTexture();
                raw->uvRect = engine::UiRect{r.x, r.y, r.z, r.w};
                raw->color = engine::Color::kWhite;
            }
            rig->gameObject().SetActive(true);
            // A cell that keeps its card keeps its last picture between its turns.
            auto drawn = m_drawnInto.find(card.get());
            // next was already raised and staggers the turns: with stride 3 and frame 7, the cards
            // with next 2 and 5 draw. A card new to its cell draws at once, since the cell may
            // still hold another card's picture; the selected card draws on every frame.
            const bool turn = card == currentCard ||
                              (m_frame + static_cast<int>(next)) % stride == 0 ||
                              drawn == m_drawnInto.end() || drawn->second != cell;
            if (cam) cam->SetEnabled(turn);
            if (turn) m_drawnInto[card.get()] = cell;
        } else {
            // Forgetting the cell makes the card draw at once when it comes back into view.
            m_drawnInto.erase(card.get());
            if (cam) cam->targetTexture.reset();
            if (raw) {
                raw->texture.reset();
                // Alpha 0 hides the face's empty picture until the card gets a cell, when the
                // color goes back to white.
                raw->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
            }
            rig->gameObject().SetActive(false);
        }
    }
}

void CollectionScreen::OnLeavePressed() {
    // Menu is the one origin that leads back to the menu; anything else, including the unset
    // default, goes to the map.
    if (fromScreen() == CollectionFromScreen::Menu) {
        OnGoToHome();
    } else {
        OnGoToMap();
    }
}

void CollectionScreen::OnGoToMap() {
    Transition::GoToScene("Map");
}

void CollectionScreen::OnGoToHome() {
    Transition::GoToScene("Menu");
}

CardCanvas* CollectionCard::Card_canvas() const {
    return m_card_canvas.Get();
}

ObjectPreview* CollectionCard::Preview() const {
    return m_preview.Get();
}

ThemedObject* CollectionCard::Object() const {
    return to_prefab.Get();
}

}  // namespace twin
