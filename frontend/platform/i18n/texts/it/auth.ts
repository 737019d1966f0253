import type { auth as english } from '../en/auth';
import type { Translation } from '../translation';

export const auth: Translation<typeof english> = {
  beta: {
    error: "Non siamo riusciti a completare l'operazione. Controlla i tuoi dati e riprova.",
    retry: 'Riprova',
    busy: 'Salvataggio…',
    refresh: "Verifica l'accesso",
    signout: 'Esci',
    paused: 'Le nuove richieste sono momentaneamente sospese. Puoi comunque unirti a un team tramite invito.',
    preparing: 'Stiamo preparando la tua organizzazione',
    preparingBody:
      "La tua organizzazione è stata creata. Stiamo preparando le sue risorse. Questa pagina si aggiorna da sola; puoi riprovare senza creare un'altra organizzazione.",
  },
  login: {
    title: 'Accedi',
    subtitle: 'Inserisci la tua email e la password.',
    email: 'Email',
    password: 'Password',
    submit: 'Accedi',
    submitting: 'Accesso in corso…',
    noAccount: 'Non hai ancora un account?',
    createAccount: 'Crea account',
  },
  externalProviders: {
    divider: 'Oppure continua con',
    google: 'Continua con Google',
    googleBusy: 'Accesso in corso…',
    googleWaitingForBrowser: 'In attesa del browser…',
    microsoft: 'Continua con Microsoft',
    microsoftSoon: 'Microsoft in arrivo',
  },
};
