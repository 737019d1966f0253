// Automation studio: manifests, graph, runs, publishing and datasets.
// What this subsystem offers the others is exported from here.
export { AUTOMATIONS_ROUTES } from './routes';
export { MapAskMessageContent } from './map/MapAskMessageContent';
export {
  MAP_SELECTION_KIND_LABELS,
  parseMapQuestionMessage,
  type MapAskKind,
  type MapQuestionMessage,
} from './map/mapQuestions';
export { fetchProjectAutomations, readAutomationSummary, type AutomationSummary } from './automationsClient';
export { AutomationBuildStateContext, ManualReconciliationSurface, PersistentAutomationSurface, useAutomationBuildState, type AutomationBuildState } from './surfaces/automationSurfaceStandIns';
export { automationSurfaceKind, reconciliationSurfaceKind } from './surfaces/automationSurfaceKinds';
