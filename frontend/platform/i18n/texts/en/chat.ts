// The chat: composer, turn activity, decisions, approvals, plans, the queue, turn files and tool captions.
export const chat = {
  session: {
    executeApprovedPlan: 'Execute the approved plan: {objective}',
  },
  composer: {
    contentTooLong: 'This message is over {max} characters. Shorten it to send.',
  },
};
