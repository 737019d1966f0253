import type { auth as english } from '../en/auth';
import type { Translation } from '../translation';

export const auth: Translation<typeof english> = {
  beta: {
    error: 'No pudimos completar esta acción. Revisa tus datos e inténtalo de nuevo.',
    retry: 'Intentar de nuevo',
    busy: 'Guardando…',
    refresh: 'Comprobar acceso',
    signout: 'Cerrar sesión',
    paused: 'Las nuevas solicitudes están en pausa por ahora. Aún puedes unirte a un equipo por invitación.',
    preparing: 'Estamos preparando tu organización',
    preparingBody:
      'Tu organización ya está creada. Estamos preparando sus recursos. Esta página se actualiza sola; puedes reintentar sin crear otra organización.',
  },
  login: {
    title: 'Iniciar sesión',
    subtitle: 'Ingresa tu correo y tu contraseña.',
    email: 'Correo electrónico',
    password: 'Contraseña',
    submit: 'Iniciar sesión',
    submitting: 'Iniciando sesión…',
    noAccount: '¿Todavía no tienes una cuenta?',
    createAccount: 'Crear cuenta',
  },
  externalProviders: {
    divider: 'O continúa con',
    google: 'Continuar con Google',
    googleBusy: 'Iniciando sesión…',
    googleWaitingForBrowser: 'Esperando al navegador…',
    microsoft: 'Continuar con Microsoft',
    microsoftSoon: 'Microsoft estará disponible pronto',
  },
};
