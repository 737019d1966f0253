// What the automation studio offers the other subsystems without pulling in its pages: the
// project's automation list and the questions about the map that the chat sends. Nothing here
// runs when it is imported.
export { MAP_SELECTION_KIND_LABELS, parseMapQuestionMessage, type MapAskKind, type MapQuestionMessage } from './map/mapQuestions';
