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
  changeProject: {
    trigger: 'Change Project',
    search: 'Search projects',
    loading: 'Loading projects',
    error: 'Could not load projects.',
    noMatches: 'No matching projects.',
    none: 'No projects available.',
    current: 'This session already belongs to this project.',
  },
  hints: {
    waitForChange: 'Wait for the project change to finish.',
    noProject: 'This session does not belong to a project.',
  },
  sessionRow: {
    noProject: 'No project',
    options: 'Options for {name}',
    pin: 'Pin',
    unpin: 'Unpin',
    updatingPin: 'Updating pin',
    updatingPinBusy: 'Updating pin…',
    rename: 'Rename',
    removeFromProject: 'Remove from project',
    delete: 'Delete',
  },
};
