// Texts shared by many views.
export const common = {
  identity: {
    roleAdmin: 'Admin',
    roleMember: 'Member',
  },
  toasts: {
    areaLabel: 'Notifications',
    dismiss: 'Dismiss notification',
  },
  desktopUpdate: {
    downloading: 'Downloading update…',
    downloadingPercent: 'Downloading update · {percent}%',
    installing: 'Installing update…',
    restarting: 'Restarting…',
    restartToFinish: 'Restart to finish update',
    updateTo: 'Update to {version}',
    shortPercent: '{percent}%',
    shortUpdating: 'Updating',
    shortRestart: 'Restart',
    shortUpdate: 'Update',
    installFailed: 'Update could not be installed. Try again.',
    restartFailed: 'Could not restart. Close and reopen Quarlent to finish updating.',
  },
  organizationSwitch: {
    switching: 'Opening the project in {name}…',
    switched: 'Switched to {name}',
    failed: 'Could not open the project in {name}',
    failedDescription: 'You are still working in your current organization.',
    retry: 'Try again',
  },
  password: {
    placeholder: 'Your password',
    show: 'Show password',
    hide: 'Hide password',
  },
  workspaceSplit: {
    resizeLabel: 'Resize panel',
    resizeTooltip: 'drag to resize',
    maximize: 'Maximize panel',
    restore: 'Restore chat',
    hide: 'Hide contextual panel',
    hideTooltip: 'Hide panel',
  },
  chatCancellation: {
    failed: 'Could not confirm the stop',
    retry: 'Try Stop again. The agent may still be running.',
    retryAction: 'Retry',
  },
};
