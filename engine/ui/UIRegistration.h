/*
 * Declares one static Describe overload for each of these UI types, told apart by the type
 * argument of the TypeBuilder they are given.
 */
#pragma once
// Engine internals: the registrations of UI types whose scene fields are private members.

#include "engine/core/TypeRegistry.h"

// The names are enough here, as each TypeBuilder is only taken by reference.
class CanvasGroup;
class Image;
class Button;
class Toggle;
class Slider;
class Scrollbar;
class ScrollRect;
class Dropdown;
class EventTrigger;
class InputField;
class LayoutGroup;

// Being members of one struct, the overloads can be given access to a type's private fields by a
// single friend declaration.
struct UIRegistration {
    static void Describe(TypeBuilder<CanvasGroup>& type);
    static void Describe(TypeBuilder<Image>& type);
    static void Describe(TypeBuilder<Button>& type);
    static void Describe(TypeBuilder<Toggle>& type);
    static void Describe(TypeBuilder<Slider>& type);
    static void Describe(TypeBuilder<Scrollbar>& type);
    static void Describe(TypeBuilder<ScrollRect>& type);
    static void Describe(TypeBuilder<Dropdown>& type);
    static void Describe(TypeBuilder<EventTrigger>& type);
    static void Describe(TypeBuilder<InputField>& type);
    static void Describe(TypeBuilder<LayoutGroup>& type);
};
