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
      view: 'Leer datos, ejecuciones y resultados.',
      operate: 'Ver, y además lanzar ejecuciones y resolver la cuarentena.',
      edit: 'Operar, y además cambiar y publicar automatizaciones.',
      admin: 'Editar, y además compartir el proyecto y cambiar niveles.',
    },
    permissionRequired: 'Necesitas el permiso «{permission}» en este proyecto.',
  },
};
