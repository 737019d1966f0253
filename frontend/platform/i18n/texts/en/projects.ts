// Projects: the list, creation, editing, archiving, cloning, access and sharing.
export const projects = {
  access: {
    levels: {
      view: 'View',
      operate: 'Operate',
      edit: 'Edit',
      admin: 'Admin',
    },
    levelDescriptions: {
      view: 'Read data, runs and results.',
      operate: 'View, plus trigger runs and resolve quarantine.',
      edit: 'Operate, plus change and publish automations.',
      admin: 'Edit, plus share the project and change levels.',
    },
    permissionRequired: 'You need the «{permission}» permission in this project.',
  },
};
