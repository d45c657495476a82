#pragma once
// The scene loader's error messages, stored as the files' authors wrote them
// (single-byte text: 0xEA and 0xE6 are the two accented letters).

namespace Engine {
namespace SceneMessages {

constexpr const char kCannotOpen[] = "Nie mog\xEA otworzy\xE6 pliku %s";
constexpr const char kExpectedScene[] = "Oczekiwalem sekcji 'scene'a dostalem '%s'";
constexpr const char kUnexpectedFirstItem[] = "Nieoczekiwana sekcja '%s'";
constexpr const char kUnexpectedSection[] = "Nieoczekiwana sekcja '%s' ";
constexpr const char kUnexpectedObject[] = "Nieoczekiwany obiekt '%s' ";
constexpr const char kMissingRoot[] = "Brak sekcji 'root' w scenie !";
constexpr const char kMissingEnd[] = "Brak zamkniecia elementu";
constexpr const char kExpectedLibrary[] = "Oczekiwalem sekcji 'library'a dostalem '%s'";
constexpr const char kMissingTimelineId[] = "Brak atrybutu 'Id' w sekcji 'Timeline'";
constexpr const char kTooManyClips[] = "Za duzo klipow w scenie (limit %zu)";

}  // namespace SceneMessages
}  // namespace Engine
