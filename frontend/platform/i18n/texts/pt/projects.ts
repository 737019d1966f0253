import type { projects as english } from '../en/projects';
import type { Translation } from '../translation';

export const projects: Translation<typeof english> = {
  access: {
    levels: {
      view: 'Ver',
      operate: 'Operar',
      edit: 'Editar',
      admin: 'Administrar',
    },
    levelDescriptions: {
      view: 'Ler dados, execuções e resultados.',
      operate: 'Ver, e também disparar execuções e resolver a quarentena.',
      edit: 'Operar, e também alterar e publicar automações.',
      admin: 'Editar, e também compartilhar o projeto e alterar níveis.',
    },
    permissionRequired: 'Você precisa da permissão «{permission}» neste projeto.',
  },
};
