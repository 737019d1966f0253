// The chat: composer, turn activity, decisions, approvals, plans, the queue, turn files and tool captions.
export const chat = {
  activity: {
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
  },
  messageActions: {
    copy: 'Copy',
    scrollToBottom: 'Scroll to bottom',
  },
  session: {
    executeApprovedPlan: 'Execute the approved plan: {objective}',
  },
  composerControls: {
    message: 'Message for the agent',
  },
  composer: {
    contentTooLong: 'This message is over {max} characters. Shorten it to send.',
  },
};
