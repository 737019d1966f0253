// Texts shared by many views.
export const common = {
  toasts: {
    areaLabel: 'Notifications',
    dismiss: 'Dismiss notification',
  },
  organizationSwitch: {
    switching: 'Opening the project in {name}…',
    switched: 'Switched to {name}',
    failed: 'Could not open the project in {name}',
    failedDescription: 'You are still working in your current organization.',
    retry: 'Try again',
  },
};
