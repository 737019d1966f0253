import type { members as english } from '../en/members';
import type { Translation } from '../translation';

export const members: Translation<typeof english> = {
  projectRoles: {
    permissions: {
      projectRead: 'Ver o projeto',
      runTrigger: 'Disparar execuções',
      fileUpload: 'Enviar arquivos',
      quarantineResolve: 'Resolver a quarentena',
      reconciliationManual: 'Conciliar manualmente',
      automationEdit: 'Editar automações',
      automationPublish: 'Publicar automações',
      paramtableEdit: 'Editar tabelas de parâmetros',
      appEdit: 'Editar apps',
      agentEdit: 'Editar agentes',
      documentEdit: 'Editar documentos',
      accessManage: 'Compartilhar o projeto e alterar o acesso',
      projectManage: 'Renomear, arquivar e administrar o projeto',
    },
  },
};
