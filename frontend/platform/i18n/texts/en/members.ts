// Members, invitations, roles and project-access administration.
export const members = {
  projectRoles: {
    permissions: {
      projectRead: 'View the project',
      runTrigger: 'Trigger runs',
      fileUpload: 'Upload files',
      quarantineResolve: 'Resolve quarantine',
      reconciliationManual: 'Reconcile manually',
      automationEdit: 'Edit automations',
      automationPublish: 'Publish automations',
      paramtableEdit: 'Edit parameter tables',
      appEdit: 'Edit apps',
      agentEdit: 'Edit agents',
      documentEdit: 'Edit documents',
      accessManage: 'Share the project and change access',
      projectManage: 'Rename, archive and administer the project',
    },
  },
};
