package com.tarnwick.Ravelhold;

import android.opengl.GLSurfaceView;
import android.text.InputType;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.inputmethod.BaseInputConnection;
import android.view.inputmethod.EditorInfo;
import android.view.inputmethod.InputConnection;

// The full-screen GLES 2 view: hands every pointer to the game with its id
// in surface pixels, and the soft keyboard's text to the focused field.
public class RavelholdGLSurfaceView extends GLSurfaceView {
    public RavelholdGLSurfaceView(Ravelhold activity) {
        super(activity);
        setEGLContextClientVersion(2);
        setEGLConfigChooser(8, 8, 8, 8, 0, 0);
        // Keeps the textures across a pause where the device allows it.
        setPreserveEGLContextOnPause(true);
        setRenderer(new RavelholdRenderer(activity, this));
        setFocusableInTouchMode(true);
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        final int action = event.getActionMasked();
        final int index = event.getActionIndex();
        switch (action) {
        case MotionEvent.ACTION_DOWN:
        case MotionEvent.ACTION_POINTER_DOWN:
            RavelholdRenderer.nativeTouchesBegin(event.getPointerId(index), event.getX(index), event.getY(index));
            break;
        case MotionEvent.ACTION_MOVE:
            for (int i = 0; i < event.getPointerCount(); i++) {
                RavelholdRenderer.nativeTouchesMove(event.getPointerId(i), event.getX(i), event.getY(i));
            }
            break;
        case MotionEvent.ACTION_UP:
        case MotionEvent.ACTION_POINTER_UP:
            RavelholdRenderer.nativeTouchesEnd(event.getPointerId(index), event.getX(index), event.getY(index));
            break;
        case MotionEvent.ACTION_CANCEL:
            for (int i = 0; i < event.getPointerCount(); i++) {
                RavelholdRenderer.nativeTouchesCancel(event.getPointerId(i), event.getX(i), event.getY(i));
            }
            break;
        default:
            break;
        }
        return true;
    }

    @Override
    public boolean onCheckIsTextEditor() {
        return true;
    }

    @Override
    public InputConnection onCreateInputConnection(EditorInfo info) {
        info.inputType = InputType.TYPE_CLASS_TEXT;
        info.imeOptions = EditorInfo.IME_ACTION_DONE | EditorInfo.IME_FLAG_NO_EXTRACT_UI;
        return new BaseInputConnection(this, false) {
            @Override
            public boolean commitText(CharSequence text, int newCursorPosition) {
                RavelholdRenderer.nativeInsertText(text.toString());
                return true;
            }

            @Override
            public boolean deleteSurroundingText(int before, int after) {
                for (int i = 0; i < before; i++) RavelholdRenderer.nativeDeleteBackward();
                return true;
            }

            @Override
            public boolean performEditorAction(int actionCode) {
                RavelholdRenderer.nativeInsertText("\n");
                return true;
            }

            @Override
            public boolean sendKeyEvent(KeyEvent event) {
                if (event.getAction() == KeyEvent.ACTION_DOWN) {
                    if (event.getKeyCode() == KeyEvent.KEYCODE_DEL) {
                        RavelholdRenderer.nativeDeleteBackward();
                        return true;
                    }
                    if (event.getKeyCode() == KeyEvent.KEYCODE_ENTER) {
                        RavelholdRenderer.nativeInsertText("\n");
                        return true;
                    }
                }
                return super.sendKeyEvent(event);
            }
        };
    }
}
