// The automation graph's snapshot renderer loads on demand: only the surface snapshot page draws it.
export const loadAutomationGraphSnapshot = () => import('./AutomationGraphSnapshot').then((module) => module.AutomationGraphSnapshot);
