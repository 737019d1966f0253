// The composer's parts that a first paint does not show, loaded together on demand.
export { ComposerAttachmentTray } from './ComposerAttachmentTray';
export { ModelEffortMenu } from './ModelEffortMenu';
export { ContextBudgetIndicator } from './ContextBudgetIndicator';
