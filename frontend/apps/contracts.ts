// What the Apps offer the other subsystems without importing any of them: types, constants, pure
// helpers and the signal that an App's declaration changed.
export { notifyAppDeclarationChanged } from './catalog/appDeclarationEvents';
export { fetchApp } from './catalog/appsClient';
export {
  APP_RECONCILIATION_FILTER_CONTEXT_HEADER,
  parseReconciliationFilterContext,
  reconciliationFilterQuestion,
  withReconciliationFilterContext,
  type ReconciliationFilterContext,
  type ReconciliationFilterQuestion,
} from './links/reconciliationFilterContext';
export {
  APP_DESIGN_PIECE_LABELS,
  APP_DESIGN_PIECES,
  isValidAppDesignBrief,
  type AppDesignBrief,
  type AppDesignPiece,
  type AppDesignSection,
} from './design/appDesignBrief';
