#!/usr/bin/env python3
"""Writes the two custom rate popups that the ads service makes after a won mission.

    python3 tools/gen_rate_prefabs.py

Outputs (committed): resources/Prefabs/CustomRate/CustomRateStarBased.json (the star popup) and
resources/Prefabs/CustomRate/CustomRatePopUp.json (the simple popup). Each popup is a canvas of
its own above every screen, in screen pixels (no scaler), whose panel DynamicCanvasScaler fits to
the screen. Ids are local to each document.
"""

from prefab_doc import Doc, comp, rect, write_resource

SORTING_ORDER = 300  # above the menus, the mission screens and the load fade


def text(d, name, words, pos, size, font=26, active=True):
    return d.node(name, [rect(pos, size), comp("Text", text=words, fontSize=font, alignment=4,
                                                raycastTarget=False)], active=active)


def button(d, name, label, pos, size, calls=(), extra=(), active=True):
    """A button; calls are (target id, "Type.Method", argument) bound in the document."""
    fields = {}
    if calls:
        fields = {"onClick.targets": [{"ref": t} for t, _, _ in calls],
                  "onClick.methods": [m for _, m, _ in calls],
                  "onClick.arguments": [a for _, _, a in calls]}
    return d.node(name, [rect(pos, size), comp("Image", color=[0.18, 0.45, 0.2, 1]),
                         comp("Button", **fields)] + list(extra),
                  [text(d, "Text", label, (0, 0), size, font=24)], active=active)


def star_popup():
    d = Doc()
    root_id = 1
    d.next = 2
    stars = []
    for i in range(5):
        stars.append(d.node(f"Star{i + 1}", [
            rect((-200 + 100 * i, 20), (80, 80)),
            comp("Image", sprite="Rate/StarEmpty", color=[1, 1, 1, 0.9]),
            comp("Button", **{"onClick.targets": [{"ref": root_id}],
                              "onClick.methods": ["RateUsPopup.OnStarClicked"],
                              "onClick.arguments": [str(i)]})]))
    star_ids = [s["id"] for s in stars]
    submit = button(d, "SubmitButton", "Submit", (-130, -150), (220, 64), active=False,
                    extra=[comp("RateMeShake_AllAxes", enableShake=True, enableScale=True)])
    later = button(d, "LaterButton", "Later", (130, -150), (220, 64), active=False)
    close = button(d, "CloseButton", "X", (410, 250), (64, 64))
    thanks = text(d, "ThankYou", "Thank you for your rating!", (0, -150), (700, 60), font=30,
                  active=False)
    panel = d.node("Panel", [rect((0, 0), (900, 600)), comp("Image", color=[0.1, 0.1, 0.12, 1]),
                             comp("DynamicCanvasScaler")], [
        text(d, "Title", "Enjoying the game?", (0, 200), (800, 60), font=36),
        text(d, "Message", "Tap a star to rate it", (0, 130), (800, 50)),
        d.node("Stars", [rect((0, 0), (600, 120))], stars),
        submit, later, close, thanks])
    popup = comp("RateUsPopup", starImages=[{"ref": i} for i in star_ids],
                 emptyStar="Rate/StarEmpty", filledStar="Rate/StarFilled",
                 submitButton={"ref": submit["id"]}, laterButton={"ref": later["id"]},
                 closeButton={"ref": close["id"]}, thankYou={"ref": thanks["id"]})
    root = {"id": root_id, "name": "CustomRateStarBased",
            "components": [rect(fill=True), comp("Canvas", sortingOrder=SORTING_ORDER), popup],
            "children": [d.node("Dim", [rect(fill=True), comp("Image", color=[0, 0, 0, 0.6])]),
                         panel]}
    # The bottom and close buttons get their actions when the popup opens.
    return {"objects": [root]}


def simple_popup():
    d = Doc()
    root_id = 1
    d.next = 2
    calls_rate = [(root_id, "RateUIManager.RateUs", "")]
    calls_later = [(root_id, "RateUIManager.Later", "")]
    desc = d.node("RateDesc", [rect((0, 80), (800, 200)),
                               comp("Text", text="", fontSize=30, alignment=4,
                                    raycastTarget=False)])
    rate_button = button(d, "RateButton", "Rate us", (0, -120), (300, 80), calls_rate,
                         extra=[comp("RateMeShake")])
    thanks = button(d, "ThanksButton", "Thanks!", (0, -120), (300, 80), calls_later,
                    active=False)
    close = button(d, "CloseButton", "X", (410, 250), (64, 64), calls_later, active=False)
    panel = d.node("Panel", [rect((0, 0), (900, 600)), comp("Image", color=[0.1, 0.1, 0.12, 1]),
                             comp("DynamicCanvasScaler")], [
        text(d, "Title", "Rate the game", (0, 220), (800, 60), font=36),
        desc, rate_button, thanks, close])
    manager = comp("RateUIManager", CloseButton={"ref": close["id"]},
                   RateButton={"ref": rate_button["id"]}, ThanksButton={"ref": thanks["id"]},
                   RateDesc={"ref": desc["id"]})
    root = {"id": root_id, "name": "CustomRatePopUp",
            "components": [rect(fill=True), comp("Canvas", sortingOrder=SORTING_ORDER), manager],
            "children": [d.node("Dim", [rect(fill=True), comp("Image", color=[0, 0, 0, 0.6])]),
                         panel]}
    return {"objects": [root]}


def write(path, doc):
    write_resource(path, doc, ensure_ascii=False, announce=True)


def main():
    write("Prefabs/CustomRate/CustomRateStarBased.json", star_popup())
    write("Prefabs/CustomRate/CustomRatePopUp.json", simple_popup())


if __name__ == "__main__":
    main()
