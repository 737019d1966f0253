// The signed-in sidebar and its project tree.
export const sidebar = {
  chrome: {
    openSidebar: 'Open sidebar',
    closeSidebar: 'Close sidebar',
    search: 'Search',
    back: 'Back',
    forward: 'Forward',
  },
  resize: {
    label: 'Resize sidebar',
    openOrDrag: 'double click to open or drag to resize',
    drag: 'drag to resize',
  },
  agentRun: {
    awaitingDecision: 'Action required',
    awaitingDecisionDescription: 'The agent is waiting for your answer or approval.',
    working: 'The agent is working',
    unseenResult: 'New agent result',
  },
  scheduled: '{count, plural, one {# associated Scheduled task} other {# associated Scheduled tasks}}',
};
