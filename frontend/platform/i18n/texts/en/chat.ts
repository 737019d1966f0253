// The chat: composer, turn activity, decisions, approvals, plans, the queue, turn files and tool captions.
import { chatTools } from './chatTools';

export const chat = {
  activity: {
    retryAvailableIn: 'Try again in ~{wait}.',
    stoppedExternalEffects: 'An external action that had already started may still finish.',
    indicator: {
      reconnecting: 'Reconnecting…',
      preparing: 'Thinking…',
      working: 'Working…',
    },
    workingFor: 'Working for',
    reasoningActive: 'Thinking ...',
    reasonedFor: 'Thought for',
    reasoning: 'Thought',
    agentAction: '{count, plural, =1 {# agent action} other {# agent actions}}',
    stoppedNote: 'You stopped this run. The partial answer is kept.',
    continueFromHere: 'Continue from here',
    thinking: 'Thinking ...',
    actionStopped: 'Action stopped',
    awaitingApproval: 'Awaiting approval',
    actionFailedFile: 'Could not complete the action on “{name}”.',
    actionFailedFiles: 'Could not complete the action on {count, plural, one {# file} other {# files}}.',
    actionRunning: 'Running action',
    actionCompleted: 'Action completed',
    actionFailed: 'The action could not be completed.',
    contactSupport: 'Contact support',
    reference: 'Reference',
    reviewAndRetry: 'Review the request and try again.',
    retry: 'Retry this action',
    approvalRisk: 'Risk: {level}',
    riskLevels: {
      low: 'low',
      moderate: 'moderate',
      high: 'high',
    },
  },
  messageActions: {
    copy: 'Copy',
    scrollToBottom: 'Scroll to bottom',
  },
  session: {
    connectionLost: 'Communication with the server was interrupted. The agent may still be running. Retry to check its status and reconnect.',
    modelServiceFailed: 'The model service could not complete the response. Try again later or select another available model.',
    runFailed: 'The agent stopped before completing your request. The service did not provide a specific cause. Retry; if it happens again, report the issue.',
    transcriptLoadFailed: 'The messages in this conversation could not be loaded',
    retry: 'Retry',
    executeApprovedPlan: 'Execute the approved plan: {objective}',
  },
  composerControls: {
    message: 'Message for the agent',
  },
  composer: {
    contentTooLong: 'This message is over {max} characters. Shorten it to send.',
  },
  toolResponse: {
    enabled: 'Enabled',
    paused: 'Paused',
    noItems: 'No items found.',
    showing: 'Showing {shown} of {total}.',
    truncated: 'The response was shortened for safe display.',
    resourceStatus: {
      read: 'Read',
      partial: 'Partial',
      pending: 'Pending',
      failed: 'Failed',
    },
  },
  consequences: {
    changeData: 'This action can change project data and may trigger downstream effects.',
    changeState: 'This action changes durable project state within the displayed project.',
    feedbackReport: "Files a feedback report for the Quarlent team with this chat's context. It does not change project data.",
    privateMemory: 'Only your future chats can use this memory.',
    sharedMemory: 'People with access to this project can use this shared memory.',
    forgetMemory: 'The selected memory will be forgotten and active context invalidated.',
  },
  tools: chatTools,
};
