// The chat's types, constants and pure helpers for the other subsystems: the client actions and
// mentions of a turn, the parts of a message and the thread cards that show them, the entries of
// the chat's slots, the chat record
// and its errors, the plan documents, and the decision dock's state that the App design panel
// drives. Nothing here runs when it is imported.
export type { SurfaceMention } from './runs/agentRunTypes';
export type { ClientAction } from './runs/streamParts';
export type { DisplayPart, ToolCallPart } from './messages/displayMessage';
export type { ThreadCardDefinition, ThreadCardProps } from './thread/threadCardDefinition';
export type { ChatSchedulesProps, ChatSlotEntry, SentMessageProps } from './sessions/chatSlotEntry';
export type { Chat } from './sessions/chatRecord';
export { titleFromFirstMessage } from './sessions/titleFromFirstMessage';
export { ChatRequestError } from './sessions/chatRequest';
// Plan documents and the agent's plan: records and pure helpers.
export type { PlanDocument } from './thread/planDocument';
// The decision dock's state and actions, which the App design panel drives with the dock's controller.
export {
  activeQuestion,
  decisionDockReducer,
  type DecisionDockAction,
  type DecisionDockState,
  initialDecisionDockState,
} from './decisions/decisionDockState';
export type { DecisionRequest } from './decisionRequests/decisionRequest';
export { MAX_DECISION_TEXT_LENGTH } from './decisions/decisionAnswer';
export type { DecisionSubmissionStatus } from './decisions/useDecisionDockController';
// The reasoning effort levels, for the default that a member chooses in the settings.
export { EFFORT_LEVELS, isEffortLevel } from './composer/effort';
export type { AgentRunEffort } from './runs/agentRunTypes';
export { artifactShareClient } from './sources/artifactSharing';
