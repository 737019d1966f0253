import type { settings as english } from '../en/settings';
import type { Translation } from '../translation';

export const settings: Translation<typeof english> = {
  title: 'General',
  subtitle: 'Preferencias personales que se aplican en todas las organizaciones.',
  profile: {
    title: 'Perfil',
    description: 'Tu identidad en todas las organizaciones.',
    name: 'Nombre',
    unnamedUser: 'Usuario',
    email: 'Correo electrónico',
  },
  language: {
    title: 'Idioma',
    description: 'El idioma de la interfaz y de los correos que recibes.',
    label: 'Idioma de la interfaz',
  },
  formats: {
    title: 'Formatos',
    description: 'Cómo se ven las fechas, los números y los importes en tu idioma. Son valores de ejemplo.',
    date: 'Fecha',
    number: 'Número',
    amountIn: 'Importe en {currency}',
  },
  appearance: {
    title: 'Apariencia',
    description: 'Elige cómo se ve Quarlent para tu cuenta en este dispositivo.',
    mode: 'Modo',
    modes: {
      system: 'Sistema',
      light: 'Claro',
      dark: 'Oscuro',
    },
    package: 'Paquete de tema',
    applied: '{package} · {mode}',
    followingSystem: 'Según el sistema',
    preview: '{package} · {mode}',
    sample: {
      title: 'Conciliación de pagos',
      label: 'Vista previa',
      value: 'Transacciones conciliadas',
      action: 'Ver resultado →',
    },
    reset: 'Restablecer apariencia',
    storageFailed: 'La apariencia cambió, pero no se pudo guardar en este dispositivo. Puede restablecerse al recargar.',
    advanced: 'Opciones avanzadas',
    separate: 'Usar paquetes distintos para claro y oscuro',
    unifyHint: 'Al desactivarlo, el paquete activo se aplica a ambos modos.',
    separateHint: 'Cada modo usa su propio paquete, también al seguir el sistema.',
    lightPackage: 'Tema claro',
    darkPackage: 'Tema oscuro',
    packages: {
      classic: 'Quarlent Classic',
      graphite: 'Quarlent Graphite',
    },
  },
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
