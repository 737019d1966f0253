import type { members as english } from '../en/members';
import type { Translation } from '../translation';

export const members: Translation<typeof english> = {
  projectRoles: {
    permissions: {
      projectRead: 'Ver el proyecto',
      runTrigger: 'Lanzar ejecuciones',
      fileUpload: 'Subir archivos',
      quarantineResolve: 'Resolver la cuarentena',
      reconciliationManual: 'Conciliar manualmente',
      automationEdit: 'Editar automatizaciones',
      automationPublish: 'Publicar automatizaciones',
      paramtableEdit: 'Editar tablas de parámetros',
      appEdit: 'Editar apps',
      agentEdit: 'Editar agentes',
      documentEdit: 'Editar documentos',
      accessManage: 'Compartir el proyecto y cambiar el acceso',
      projectManage: 'Renombrar, archivar y administrar el proyecto',
    },
  },
};
