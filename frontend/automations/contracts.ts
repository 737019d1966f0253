// What the automation studio offers the other subsystems without pulling in its pages: its pinned
// automations and the project's automations. Nothing here runs when it is imported.
export type { PinnedAutomations, AutomationDetails, ProjectName } from './pinning/pinnedAutomations';
export { fetchProjectAutomations, projectAutomationsKey, type AutomationSummary } from './automationsClient';
