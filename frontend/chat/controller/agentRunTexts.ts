// The run controller's fixed texts.

export const AGENT_WORKING_TEXT = 'The agent is working. Wait for it to finish, then send again.';
export { ANNOTATION_INCOMPLETE_SESSION_TEXT, ANNOTATION_INCOMPLETE_TEXT } from '../annotations/annotationTexts';
export const THREAD_NOT_OPENED_TEXT = 'The thread could not be opened';
export const TURN_NOT_COMPLETED_TEXT = 'The agent turn could not be completed';
export const RUN_NOT_RECOVERED_TEXT = 'The active agent run could not be recovered';
export const ATTACHMENT_NOT_USED_TEXT = 'The attachment could not be used';
export const CANCELLED_BEFORE_EFFECTS_TEXT = 'Cancellation completed before any external effect boundary was crossed.';
