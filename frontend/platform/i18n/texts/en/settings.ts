// The personal and organization settings pages.
export const settings = {
  languageSaveFailed: 'The language could not be changed. Your previous language is still active.',
  notifications: {
    open: 'Open Quarlent to view the reply.',
    denied: 'This device did not allow notifications. The control stays off until the system permission is allowed.',
    headings: {
      completed: 'Done',
      failed: 'Could not finish',
      decision: 'Needs your decision',
      scheduledFinished: 'Task done',
      scheduledFailed: 'Task stopped',
    },
    bodies: {
      scheduledFinishedPlain: 'A scheduled task finished',
      scheduledFailedPlain: 'A scheduled task could not finish',
      scheduledDecisionPlain: 'A scheduled task needs your decision',
    },
    offer: {
      title: 'The agent is still working',
      body: 'We can alert you when it finishes or when it needs a decision.',
      enable: 'Turn on alerts',
      dismiss: 'Not now',
    },
  },
};
