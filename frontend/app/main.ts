// The web client's module script.
import '../platform/styles/app.css';
import { startUp } from './startUp';

void startUp();
