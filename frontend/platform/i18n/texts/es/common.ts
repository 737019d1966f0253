import type { common as english } from '../en/common';
import type { Translation } from '../translation';

export const common: Translation<typeof english> = {
  toasts: {
    areaLabel: 'Notificaciones',
    dismiss: 'Descartar notificación',
  },
  organizationSwitch: {
    switching: 'Abriendo el proyecto en {name}…',
    switched: 'Ahora estás en {name}',
    failed: 'No se pudo abrir el proyecto en {name}',
    failedDescription: 'Sigues trabajando en tu organización actual.',
    retry: 'Reintentar',
  },
};
