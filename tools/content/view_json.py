"""The JSON pieces the view generators share (make_hud_views.py, make_meta_views.py): a rect transform, a
full stretch, an image and a game object. Text stays with each generator, since their font units differ."""

WHITE = "#FFFFFF"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
        "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}}


def stretch(margin=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * margin, -2 * margin))


def image(color=WHITE, sprite=None, raycast=False, **extra):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = sprite
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o
