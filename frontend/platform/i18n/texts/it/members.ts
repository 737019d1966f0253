import type { members as english } from '../en/members';
import type { Translation } from '../translation';

export const members: Translation<typeof english> = {
  projectRoles: {
    permissions: {
      projectRead: 'Visualizzare il progetto',
      runTrigger: 'Avviare esecuzioni',
      fileUpload: 'Caricare file',
      quarantineResolve: 'Risolvere la quarantena',
      reconciliationManual: 'Riconciliare manualmente',
      automationEdit: 'Modificare le automazioni',
      automationPublish: 'Pubblicare le automazioni',
      paramtableEdit: 'Modificare le tabelle dei parametri',
      appEdit: 'Modificare le app',
      agentEdit: 'Modificare gli agenti',
      documentEdit: 'Modificare i documenti',
      accessManage: 'Condividere il progetto e modificare gli accessi',
      projectManage: 'Rinominare, archiviare e amministrare il progetto',
    },
  },
};
