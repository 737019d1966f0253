import type { settings as english } from '../en/settings';
import type { Translation } from '../translation';

export const settings: Translation<typeof english> = {
  languageSaveFailed: 'No se pudo cambiar el idioma. Tu idioma anterior sigue activo.',
  notifications: {
    open: 'Abre Quarlent para ver la respuesta.',
    denied: 'Este dispositivo no permitió las notificaciones. El control queda desactivado hasta que se conceda el permiso del sistema.',
    headings: {
      completed: 'Listo',
      failed: 'No se pudo terminar',
      decision: 'Necesita tu decisión',
      scheduledFinished: 'Tarea terminada',
      scheduledFailed: 'Tarea detenida',
    },
    bodies: {
      scheduledFinishedPlain: 'Una tarea programada terminó',
      scheduledFailedPlain: 'Una tarea programada no pudo terminar',
      scheduledDecisionPlain: 'Una tarea programada necesita tu decisión',
    },
    offer: {
      title: 'El agente sigue trabajando',
      body: 'Podemos avisarte cuando termine o cuando necesite una decisión.',
      enable: 'Activar avisos',
      dismiss: 'Ahora no',
    },
  },
};
