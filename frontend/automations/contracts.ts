// What the automation studio offers the other subsystems without pulling in its pages: the
// questions about the map that the chat sends. Nothing here runs when it is imported.
export { parseMapQuestionMessage, type MapQuestionMessage } from './map/mapQuestions';
export type { PinnedAutomation, PinnedAutomations, ShownPinnedAutomation, AutomationDetails, ProjectName } from './pinning/pinnedAutomations';
export { fetchProjectAutomations, projectAutomationsKey, type AutomationSummary } from './automationsClient';
