// What the automation studio offers the other subsystems without pulling in its pages: the
// project's automations. Nothing here runs when it is imported.
export { fetchProjectAutomations, projectAutomationsKey, type AutomationSummary } from './automationsClient';
